-- The slip counter of processed paid requests: one row, RefNum holds the next
-- number to hand out.
CREATE TABLE tbKidneySlip (
  RefNum  INTEGER NOT NULL DEFAULT 1
);
INSERT INTO tbKidneySlip (RefNum) VALUES (1);
