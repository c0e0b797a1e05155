-- A slip's item is looked up with the kind of movement (a cancellation, a
-- posting), and a period's movements are walked by day with their kind, package
-- and slip: one that is not a posting of the slip register's road is passed over
-- from the index alone, not read row by row.
DROP INDEX ixTqStockCardMovement_Refnum;
CREATE INDEX ixTqStockCardMovement_Refnum ON tq_StockCardMovement (Refnum, ItemID, TransType);
DROP INDEX ixTqStockCardMovement_TransDate;
CREATE INDEX ixTqStockCardMovement_TransDate ON tq_StockCardMovement (TransDate, TransType, PackageID, Refnum);
