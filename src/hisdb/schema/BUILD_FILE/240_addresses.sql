-- Towns with their province, by zip code (the address look-up).
CREATE TABLE IF NOT EXISTS tbCoAddress (
  ZipCode   TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Town      TEXT NOT NULL COLLATE NOCASE,
  Province  TEXT NOT NULL COLLATE NOCASE
);
CREATE INDEX ixCoAddress_Town ON tbCoAddress (Town COLLATE NOCASE);
