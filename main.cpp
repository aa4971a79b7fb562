#include "ui/Program.h"

int main(int argc, char** argv) { return zelkomi::ui::RunGame(argc, argv); }
