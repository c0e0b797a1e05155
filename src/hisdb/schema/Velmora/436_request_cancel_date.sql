-- A paid request or receivable cancelled as a request of the unit keeps when it
-- was cancelled, as the unit's charge lines do: the cancellation list no longer
-- offers it.
ALTER TABLE tbKidneyReceivableRequest ADD COLUMN CancelDate TEXT;
