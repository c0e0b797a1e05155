-- Where an employee works (the nursing station or unit code, e.g. 'TQ') and his
-- position; the rights editor finds the unit's employees by them.
ALTER TABLE tbPasswordMaster ADD COLUMN StationCode TEXT COLLATE NOCASE;
ALTER TABLE tbPasswordMaster ADD COLUMN Position TEXT;
CREATE INDEX ixPasswordMaster_Station ON tbPasswordMaster (StationCode);
