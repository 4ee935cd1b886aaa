#include "support/plotteridentificationcases.h"

QList<PlotterIdentificationCase> shippedPlotterIdentificationCases()
{
    return {
        // Every model by its own name.
        {"Tessin 24", "Korvex / Tessin 24", "Tessin 24", false},
        {"Tessin 24 Plus", "Korvex / Tessin 24 Plus", "Tessin 24 Plus", false},
        {"Tessin 30", "Korvex / Tessin 30", "Tessin 30", false},
        {"Corda 60", "Korvex / Corda 60", "Corda 60", false},
        {"Corda 130", "Korvex / Corda 130", "Corda 130", false},
        {"Corda CX 24", "Korvex / Corda CX 24", "Corda CX 24", false},
        {"Vantor 60", "Korvex / Vantor 60", "Vantor 60", true},
        {"Vantor 120", "Korvex / Vantor 120", "Vantor 120", true},
        {"Vantor Pro 60", "Korvex / Vantor Pro 60", "Vantor Pro 60", false},
        {"Vantor Pro 130", "Korvex / Vantor Pro 130", "Vantor Pro 130", false},
        {"Ferrel 100", "Korvex / Ferrel 100", "Ferrel 100", true},
        {"Ferrel Pro 160", "Korvex / Ferrel Pro 160", "Ferrel Pro 160", true},
        {"Ferrel Pro 180", "Korvex / Ferrel Pro 180", "Ferrel Pro 180", true},
        {"Merla 60", "Korvex / Merla 60", "Merla 60", false},
        {"Merla 130", "Korvex / Merla 130", "Merla 130", false},
        {"Orvik 60 S", "Korvex / Orvik 60 S", "Orvik 60 S", false},
        {"Orvik 130 S", "Korvex / Orvik 130 S", "Orvik 130 S", false},
        {"Orvik 180 S", "Korvex / Orvik 180 S", "Orvik 180 S", false},
        {"Brenna 100", "Korvex / Brenna 100", "Brenna 100", false},
        {"Brenna Pro 130", "Korvex / Brenna Pro 130", "Brenna Pro 130", false},
        {"Sarit 60", "Korvex / Sarit 60", "Sarit 60", false},
        {"Sarit 120", "Korvex / Sarit 120", "Sarit 120", false},
        {"Lumo 180", "Korvex / Lumo 180", "Lumo 180", false},
        {"Lumo 160", "Korvex / Lumo 160", "Lumo 160", false},

        // The name is compared with the trimmed text.
        {"trailing blank", "Korvex / Ferrel 100 ", "Ferrel 100", true},
        // Key words of an earlier template that also occur in a later template's name: the
        // later name wins, the key word alone finds the earlier template.
        {"key of earlier template", "Korvex / Corda 75", "Corda 60", false},
        {"key word only in later name", "Korvex / Lumo 90", "Lumo 180", false},
        // Key words that are part of no model name.
        {"key word not in any name", "Korvex / VT-60", "Vantor 60", true},
        {"key word with suffix", "Korvex / FRP160 rev 2", "Ferrel Pro 160", true},
        {"key word of a pro model", "Korvex / VP130", "Vantor Pro 130", false},
        // Nothing matches: unknown model, wrong case, other maker.
        {"unknown model", "Korvex / Tessin 90", "", false},
        {"name in other case", "Korvex / vantor 60", "", false},
        {"empty answer", " / ", "", false},
        {"other maker", "Quillon / Z 45", "", false},
    };
}
