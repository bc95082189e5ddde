// Keeps bc_game a valid library while the game folders are empty.
