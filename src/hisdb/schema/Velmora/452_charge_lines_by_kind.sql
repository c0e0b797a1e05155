-- The account finds a slip's cancellations (or its posted lines) among its
-- rows by kind, admission and slip, without reading the other kind's rows.
CREATE INDEX ixKidneyCharges_Kind ON tbKidneyCharges (TransType, IdNum, RefNum);
