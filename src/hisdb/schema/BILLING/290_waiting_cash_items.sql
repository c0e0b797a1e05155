-- The paid items still waiting to be charged are found among the waiting ones,
-- not among every item ever paid.
CREATE INDEX ixCashCommunicationItem_Waiting ON tbCashCommunicationItem (ChargedRequest, RefNum);
