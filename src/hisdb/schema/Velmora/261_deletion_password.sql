-- The unit's deletion password, kept only as a salted hash; empty until the
-- installer sets it (tarquel --set-deletion-password).
ALTER TABLE tbKidneySettings ADD COLUMN DeletionPasswordHash TEXT;
