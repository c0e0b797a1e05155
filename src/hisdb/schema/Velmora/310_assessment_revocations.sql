-- Who revoked an assessment and when (prefix tq_: the program's own; on the
-- hospital's server contract/tarquel-objects.sql creates the same). The
-- hospital's revocation procedure is not told the revoking employee.
CREATE TABLE tq_AssessmentRevocation (
  AssessmentNum  TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  HospNum        TEXT COLLATE NOCASE,
  RevokedBy      TEXT NOT NULL,
  RevokedOn      TEXT NOT NULL
);
