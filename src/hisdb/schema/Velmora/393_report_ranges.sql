-- The daily report reads the cash charges by day.
CREATE INDEX ixKidneyCashCharges_TransDate ON tbKidneyCashCharges (TransDate);
