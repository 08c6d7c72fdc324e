// Gives the deliverables a source of their own while a subsystem folder is still empty.
