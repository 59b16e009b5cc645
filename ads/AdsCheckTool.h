#pragma once
// `brasmoor ads check URL`: fetches and reads an ad configuration document
// exactly as the game does (a real download, the real reader and sequencer,
// a temporary store) and prints what the game would make of it as one JSON
// object, also when a record stops early (the reason is in its "log").
// Non-zero only for a document that cannot be fetched or parsed. For the
// people who edit the document on the server.

#include <ostream>
#include <string>
#include <vector>

int runAdsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
