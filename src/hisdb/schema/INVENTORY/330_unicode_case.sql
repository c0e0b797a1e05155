-- Keys and names compare every letter without regard to case (the collation
-- NOCASE the program puts on its connections): indexes made before are
-- ordered again by it.
REINDEX NOCASE;
