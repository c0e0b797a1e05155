-- The ultrasound exam master: every exam the ultrasound section performs, looked
-- up by code or by the beginning of its name in the request entry.
CREATE TABLE IF NOT EXISTS tbcoultraexam (
  ultraexamid  TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  ultraexam    TEXT NOT NULL COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS ixcoultraexam_ultraexam ON tbcoultraexam (ultraexam COLLATE NOCASE);
