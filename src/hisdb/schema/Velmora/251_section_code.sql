-- The section code under which the unit's typed exam lines are requested and
-- charged; empty or NULL means the unit code "TQ".
ALTER TABLE tbKidneySettings ADD COLUMN SectionCode TEXT;
