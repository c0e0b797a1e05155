-- Whether a slip number is in use is asked of the log book by the slip number
-- alone, on every save.
CREATE INDEX ixVelmoraLogbook_Slip ON tbvelmoraLogbook (RefNum);
