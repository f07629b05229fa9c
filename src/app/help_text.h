#pragma once
// qa98's --help: the synopsis, the host options and the keys of its man page
// (docs/man/qa98.1.scd), made from the page at build time so that the two never disagree.

namespace qa98::app {

const char* helpText();

}  // namespace qa98::app
