// Defines one global int, zero at start-up through static storage duration.
int x;
