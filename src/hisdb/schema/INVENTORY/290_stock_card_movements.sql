-- The stock card holds what the hospital's stock card gives the program: item,
-- reference number and package mark. The rest of each movement that the
-- program's drug master appends is the program's own (tq_StockCardMovement,
-- written by its procedure tq_AppendStockCard; on the hospital's server the
-- script contract/tarquel-objects.sql creates both).
CREATE TABLE tq_StockCardMovement (
  StockcardID  INTEGER PRIMARY KEY,
  HospNum      TEXT COLLATE NOCASE,
  IdNum        TEXT COLLATE NOCASE,
  ItemID       TEXT NOT NULL COLLATE NOCASE,
  TransDate    TEXT,
  Refnum       TEXT NOT NULL COLLATE NOCASE,
  Quantity     REAL,
  Amount       REAL,
  UserID       TEXT COLLATE NOCASE,
  Remarks      TEXT,
  LocationID   TEXT COLLATE NOCASE,
  RoomID       TEXT COLLATE NOCASE,
  StockType    TEXT,
  TransType    TEXT NOT NULL DEFAULT 'D',
  PatientType  TEXT,
  PackageID    TEXT
);
INSERT INTO tq_StockCardMovement (StockcardID, HospNum, IdNum, ItemID, TransDate, Refnum, Quantity, Amount, UserID,
                                  Remarks, LocationID, RoomID, StockType, TransType, PatientType, PackageID)
  SELECT StockcardID, HospNum, IdNum, ifnull(ItemID, ''), TransDate, ifnull(Refnum, ''), Quantity, Amount, UserID,
         Remarks, LocationID, RoomID, StockType, ifnull(TransType, 'D'), PatientType, PackageID
  FROM tbInvStockcard;
CREATE INDEX ixTqStockCardMovement_Refnum ON tq_StockCardMovement (Refnum, ItemID);
-- an admission's movements are found by the admission, not among every ward's
CREATE INDEX ixTqStockCardMovement_IdNum ON tq_StockCardMovement (IdNum, Refnum);

CREATE TABLE tbInvStockcard_new (
  ItemID     TEXT COLLATE NOCASE,
  Refnum     TEXT COLLATE NOCASE,
  PackageID  TEXT
);
INSERT INTO tbInvStockcard_new (ItemID, Refnum, PackageID)
  SELECT ItemID, Refnum, PackageID FROM tbInvStockcard ORDER BY StockcardID;
DROP TABLE tbInvStockcard;
ALTER TABLE tbInvStockcard_new RENAME TO tbInvStockcard;
CREATE INDEX ixInvStockcard_Refnum ON tbInvStockcard (Refnum);
CREATE INDEX ixInvStockcard_Item ON tbInvStockcard (ItemID, Refnum);
