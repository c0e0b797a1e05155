-- Named counters of the unit. Numbers are drawn with db::drawNumber, which
-- increments and returns the value in one statement.
CREATE TABLE tbKidneyCounters (
  CounterName  TEXT NOT NULL COLLATE NOCASE PRIMARY KEY,
  Value        INTEGER NOT NULL DEFAULT 0
);
INSERT INTO tbKidneyCounters (CounterName, Value) VALUES ('ChargeSlip', 0);
INSERT INTO tbKidneyCounters (CounterName, Value) VALUES ('RequestNumber', 0);
INSERT INTO tbKidneyCounters (CounterName, Value) VALUES ('Assessment', 0);
