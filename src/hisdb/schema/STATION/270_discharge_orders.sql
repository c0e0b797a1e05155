-- The wards' discharge orders: when the doctor ordered the discharge of an
-- admission and up to which day it is billed. One row per admission.
CREATE TABLE tbNurseDischargeOrder (
  IdNum       TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  NoticeDate  TEXT NOT NULL,   -- 'YYYY-MM-DD HH:MM:SS'
  BillUpTo    TEXT,            -- 'YYYY-MM-DD'
  OrderedBy   TEXT
);
