// The program's entry: JUCE's standalone wrapper provides main and asks this factory for
// the application object.
#include "StandaloneApp.h"

START_JUCE_APPLICATION (trov::StandaloneApp)
