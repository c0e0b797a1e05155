-- A stock location holds its code and inventory type, all the program reads.
ALTER TABLE tbInvLocation DROP COLUMN Description;
