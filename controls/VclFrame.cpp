#include "controls/VclFrame.h"

namespace vcl {

Frame::Frame() : TForm(nullptr) {}

Frame::Frame(int) : TForm(nullptr, 0) {}

}
