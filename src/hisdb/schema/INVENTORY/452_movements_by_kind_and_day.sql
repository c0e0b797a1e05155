-- The account reads a span of days' stock movements of one kind without a
-- package (a receivable's issues and returns) apart from the many the unit's
-- package lines draw.
CREATE INDEX ixTqStockCardMovement_KindDay ON tq_StockCardMovement (TransType, PackageID, TransDate);
