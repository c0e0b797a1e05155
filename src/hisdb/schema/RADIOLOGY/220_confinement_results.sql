-- The clinical summary asks for the released results of one confinement.
CREATE INDEX IF NOT EXISTS ixRadioResult_IdNum ON tbRadioResult (IdNum, Section);
