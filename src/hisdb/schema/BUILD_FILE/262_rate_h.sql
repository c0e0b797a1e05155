-- The single service rate of a site that charges every price class alike.
ALTER TABLE tbCoOtherRevenue ADD COLUMN RateH REAL NOT NULL DEFAULT 0;
