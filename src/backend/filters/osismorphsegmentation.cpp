/*
 * Copies the text character by character, collecting what stands between "<" and ">" in a token
 * and dropping the tags of morph segments while the option is off. Only those tags go: the text
 * between them is kept either way. The option starts as "Off", one of the two values in oValues.
 */
#include "backend/filters/osismorphsegmentation.h"

#include <cstring>

#include <swbuf.h>
#include <utilxml.h>

namespace Filters {

const char OSISMorphSegmentation::oName[] = "Morph segmentation";
const char OSISMorphSegmentation::oTip[] = "Toggles morph segmentation On and Off if they exist";

namespace {
const char* const choices[3] = {"Off", "On", ""};
}

const sword::StringList OSISMorphSegmentation::oValues{sword::SWBuf(choices[0]), sword::SWBuf(choices[1])};

OSISMorphSegmentation::OSISMorphSegmentation()
    : sword::SWOptionFilter(oName, oTip, &oValues) {
    setOptionValue("Off");
}

char OSISMorphSegmentation::processText(sword::SWBuf& text, const sword::SWKey*, const sword::SWModule*) {
    sword::SWBuf token;
    bool intoken = false;
    bool hide = false;

    const sword::SWBuf orig = text;
    text = "";
    for (const char* from = orig.c_str(); *from; ++from) {
        if (*from == '<') {
            intoken = true;
            token = "";
            continue;
        }
        if (*from == '>') {
            intoken = false;
            if (!strncmp(token.c_str(), "seg ", 4) || !strncmp(token.c_str(), "/seg", 4)) {
                sword::XMLTag tag(token.c_str());
                const char* type = tag.getAttribute("type");
                // An end tag has no type to test, so hide carries the decision from the start tag
                // to the next "/seg". With the option off, <seg type="morph">ab</seg> comes out as
                // "ab".
                if (!tag.isEndTag() && type && !strcmp(type, "morph"))
                    hide = !option;
                if (hide) {
                    if (tag.isEndTag())
                        hide = false;
                    continue;
                }
            }
            text += '<';
            text += token;
            text += '>';
            continue;
        }
        if (intoken)
            token += *from;
        else
            text += *from;
    }
    return 0;
}

} // namespace Filters
