-- The charge line's department with each movement: one slip may carry an item
-- under two stock departments, and the cancellation of one of those lines must
-- not count against the other. Movements kept before have none and still count
-- against the slip's item.
ALTER TABLE tq_StockCardMovement ADD COLUMN RevenueID TEXT COLLATE NOCASE;
