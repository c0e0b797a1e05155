-- Site settings: one row.
CREATE TABLE tbhospitalInfo (
  company            TEXT,
  ClientName         TEXT,
  IsAllowWalkinEntry INTEGER,
  Address1           TEXT,
  scdgetipdprice     TEXT,
  ByGeneric          INTEGER
);
