-- The notice list shows those still to be cleared first, newest first: read in
-- that order from the index, its first screen needs no sort of every notice.
CREATE INDEX ixDischargeNotice_List ON tbKidneyDischargeNotice ((ClearDate IS NOT NULL), NoticeDate DESC);
