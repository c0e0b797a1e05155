-- The request cancellation finds the lines of the slips a typed number begins
-- ("C5", a whole slip number) by these: a slip's beginning is compared
-- without regard to case, as the server compares it, which an index of the
-- stored text's own order does not serve.
CREATE INDEX ixKidneyCharges_RefNumNoCase ON tbKidneyCharges (RefNum COLLATE NOCASE);
CREATE INDEX ixKidneyReceivableRequest_RefNumNoCase ON tbKidneyReceivableRequest (RefNum COLLATE NOCASE);
