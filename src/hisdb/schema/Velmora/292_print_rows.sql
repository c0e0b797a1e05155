-- The unit's print table holds the print rows of one slip at a time, as the
-- hospital's does: no slip number of its own (the slip is read back inside the
-- transaction that wrote it).
DROP INDEX IF EXISTS ixKidneyChargePrint_Slip;
ALTER TABLE tbKidneyChargePrint DROP COLUMN SlipNumber;
-- Rows a slip left behind are no slip's any more.
DELETE FROM tbKidneyChargePrint;
