-- The range reports read the unit's stock movements by day.
CREATE INDEX ixTqStockCardMovement_TransDate ON tq_StockCardMovement (TransDate);
