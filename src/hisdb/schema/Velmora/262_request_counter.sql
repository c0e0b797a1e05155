-- The unit's request-number counter is Labnum of the one counter row, beside
-- the charge-slip counter: it holds the next number to hand out ("TQ" + Labnum).
-- It carries on from the separate counter row used so far, which goes, so that
-- only one request counter exists.
ALTER TABLE tbKidneyChargeSlip ADD COLUMN Labnum INTEGER DEFAULT 1;
UPDATE tbKidneyChargeSlip
   SET Labnum = coalesce((SELECT Value FROM tbKidneyCounters WHERE CounterName = 'RequestNumber'), 1);
DELETE FROM tbKidneyCounters WHERE CounterName = 'RequestNumber';
