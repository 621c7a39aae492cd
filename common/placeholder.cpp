// Removed once the first shared rule lands.
