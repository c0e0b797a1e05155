-- The standing remarks of a diet (what the kitchen is told with every order of
-- it), as the code search lists them with the diet.
ALTER TABLE tbCoDiet ADD COLUMN Remarks TEXT;
