// Placeholder source for a library that has no files of its own yet.
