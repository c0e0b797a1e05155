-- The account finds a line's cancellations and its request's by the admission,
-- the slip and the kind of movement, and the range reports walk a period's lines
-- by day. With the kind, the admission, slip, item, stock location and the day
-- of a request's cancellation in the indexes, a look-up that finds no
-- cancellation, and a day's line that is no posting, is told from the index
-- alone: a month of the unit's lines is not read row by row once for every
-- kind of cancellation.
DROP INDEX ixKidneyCharges_IdNum;
CREATE INDEX ixKidneyCharges_IdNum ON tbKidneyCharges (IdNum, RefNum, TransType);
DROP INDEX ixKidneyCharges_TransDate;
CREATE INDEX ixKidneyCharges_TransDate ON tbKidneyCharges (TransDate, TransType, IdNum, RefNum, ItemID, LocationID, CancelDate);
