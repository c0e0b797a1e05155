-- The bill lines hold the columns the program and its report files read.
ALTER TABLE tbBillDailyBill DROP COLUMN UserID;
ALTER TABLE tbBillOPDailyOut DROP COLUMN UserID;
