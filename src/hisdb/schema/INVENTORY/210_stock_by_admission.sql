-- An admission's stock movements (its receivables, its cancellations) are found
-- by the admission, not among every ward's movements.
CREATE INDEX ixInvStockcard_IdNum ON tbInvStockcard (IdNum, Refnum);
