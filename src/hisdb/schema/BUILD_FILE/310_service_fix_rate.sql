-- Whether a service's rate is fixed: "N" marks a service whose price the clerk
-- types (a rate quoted case by case); any other value keeps the rate of the
-- price class.
ALTER TABLE tbCoOtherRevenue ADD COLUMN FixRate TEXT NOT NULL DEFAULT 'Y';
