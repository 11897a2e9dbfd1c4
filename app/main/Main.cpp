// The program's entry: the toolkit's main creates the application object.
#include "app/ParlavoApp.h"

wxIMPLEMENT_APP(plv::MyWxApp);
