#pragma once

namespace ui { class TextBox; }

// The requesting doctor of the charge and assessment windows: a code box and a
// name box, looked up in the code search's doctor listing.
namespace RequestingDoctor {

enum class CodeResult { NotFound, FreeName, Found };

// Return in the code box: "0" opens the name box for a doctor typed by name;
// otherwise the doctor is looked up by code and both boxes are filled.
CodeResult LookUpCode(ui::TextBox* codeBox, ui::TextBox* nameBox);

// The ". . ." button: the doctor picked for the name box's text fills both boxes;
// on the name of the code box's doctor the list opens on his last name.
bool PickByName(ui::TextBox* codeBox, ui::TextBox* nameBox);

} // namespace RequestingDoctor
