-- The account of the unit's charges reads every road's lines by the admission,
-- the slip and the day: a request's lines by its number, the cash charges by the
-- admission, the requests of receivables and paid requests by their slip and by
-- the day they were made and cancelled, the lines of requests cancelled by the
-- day of the cancellation.
CREATE INDEX ixKidneyCharges_Request ON tbKidneyCharges (RequestNum);
CREATE INDEX ixKidneyCharges_CancelDate ON tbKidneyCharges (CancelDate);
CREATE INDEX ixKidneyCashCharges_IdNum ON tbKidneyCashCharges (IdNum);
CREATE INDEX ixKidneyReceivableRequest_RefNum ON tbKidneyReceivableRequest (RefNum);
CREATE INDEX ixKidneyReceivableRequest_TransDate ON tbKidneyReceivableRequest (TransDate);
CREATE INDEX ixKidneyReceivableRequest_CancelDate ON tbKidneyReceivableRequest (CancelDate);

-- Who cancelled a request and when (prefix tq_: the program's own; on the
-- hospital's server contract/tarquel-objects.sql creates the same). The
-- hospital's cancellation procedure is told the request number alone, and a
-- request paid by official receipt leaves no charge that would name him.
CREATE TABLE tq_RequestCancellation (
  RequestNum   TEXT NOT NULL COLLATE NOCASE,
  RefNum       TEXT COLLATE NOCASE,
  CancelledBy  TEXT NOT NULL,
  CancelledOn  TEXT NOT NULL
);
CREATE INDEX ixTqRequestCancellation ON tq_RequestCancellation (RequestNum);
