# cmake -D BUNDLE=<bundle folder> -P Lv2EmptyEntries.cmake
#
# Takes out two entries that JUCE 7.0.5's LV2 helper writes empty, which hosts then show:
# - the maintainer's mailbox, written as <> when the company has no e-mail address; Turtle
#   resolves <> to the file itself, so lv2info prints the path of dsp.ttl as the author's
#   e-mail address;
# - a preset per program: Corvane has one unnamed program, so hosts would list one preset
#   without a name that recalls nothing (selecting the only program changes no setting).
# Runs after JUCE's helper has written the files, at every link of the bundle.

cmake_minimum_required(VERSION 3.22)

function(remove_matches file pattern)
    file(READ "${file}" text)
    string(REGEX REPLACE "${pattern}" "" text "${text}")
    file(WRITE "${file}" "${text}")
endfunction()

remove_matches("${BUNDLE}/dsp.ttl" "\t*foaf:mbox <> ;\n")
remove_matches("${BUNDLE}/manifest.ttl"
               "\n<[^>\n]*:preset[0-9]+>\n\ta pset:Preset ;\n[^\n]*\n\trdfs:label \"\" ;\n\tstate:state [[][^]]*[]] [.]\n")
