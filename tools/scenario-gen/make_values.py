#!/usr/bin/env python3
"""Writes res/Objects/Values.layout.json, the value sheet: named plain nodes whose user data holds
the game's text lists (split at "," by the game, so no entry may hold a comma) and templates.

Usage: make_values.py [--out PATH]
"""

import argparse
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Lists, picked by position. The comment says what a position means.
LISTS = {
    # Status rank 0..6 (mean of the five values: >15, >30, >40, >60, >80, >90).
    "HumanAvgStatus": ["Hopeless", "Poor", "Ordinary", "Able", "Gifted", "Brilliant", "Legendary"],
    # Troop kind 0..3; kinds 0 to 2 fight in front.
    # Kinds of troops 0..3, named after how they strike: 0 hard against every kind; 1 beats 2, 2 beats 3,
    # 3 beats 1.
    "HumanEquip": ["Knights", "Spearmen", "Cavalry", "Archers"],
    # Post 0..8.
    "HumanPost": ["Masterless", "Officer", "Guardian", "Commander of Government", "Military Commander",
                  "Minister of Government", "Minister of War", "Minister of Diplomacy", "Ruler"],
    # Town facility 0..4: 1 and 2 trade, 3 recruits; 0 is never offered.
    "Build": ["Open Ground", "Market", "Workshops", "Barracks", "Temple"],
    # Command error code 0..7.
    "CommandError": [
        "Ready.",
        "Not enough money.",
        "Not enough life. Rest first.",
        "Our realm holds only one castle.",
        "There is nobody to appoint or dismiss here.",
        "You cannot leave while you fight in a war.",
        "No realm is friendly enough for an alliance.",
        "There is no castle to move to.",
    ],
    # Sub-menu id 0..25.
    "CommandDescription": [
        "Choose a command.",
        "Train your intellect.",
        "Train your power.",
        "Train your diplomacy or your economy.",
        "Study an officer nearby.",
        "Search the land.",
        "Hunt down robbers.",
        "Rise against your lord.",
        "Move to another castle.",
        "Build in the towns of your castle.",
        "Choose the trade castle of the realm.",
        "Advise an attack.",
        "Set the tax of your castle.",
        "Improve relations with a realm.",
        "Order an attack.",
        "Set the policy of the castles.",
        "Propose an alliance.",
        "Repair the walls of your castle.",
        "Plan the economy of the realm.",
        "Plan the defence of the realm.",
        "Appoint a masterless officer.",
        "Dismiss an officer.",
        "Change the guardian of a castle.",
        "Change a commander.",
        "Change a minister.",
        "Choose your vassals.",
    ],
    # 0: every "Connect Error" box with Yes and No; Yes tries again, while No ends the game on the title
    # and goes back to the title from the ranking, so the text names neither. 1: the "Version Error" box.
    "ConnectErrorDescription": [
        "Could not reach the server. Try again?",
        "A newer version of the game is available. Please update it.",
    ],
    # 0: "Buy Success". 1: "Buy Failed". 2: registration failed after the purchase.
    "PurchaseDescription": [
        "Thank you for your support!",
        "The purchase did not complete.",
        "The purchase could not be registered. Please try again later.",
    ],
    # Notice kind 0..5: plate text and message box title.
    "NotificationName": ["Attack advice", "News", "Report", "War", "Achievement", "Mission"],
    # 0: any mission (deadline year and month and castle). 1: battle mission (the same).
    # 2 and 3: a guardian's military and economic order, shown as they stand.
    "MissionDescription": [
        "Deadline: year %d month %d. Go to %s and carry out your orders.",
        "Deadline: year %d month %d. Drive off the raiders near %s.",
        "Raise the tax to 80 or more and build barracks in both towns.",
        "Keep the tax at 50 or less and build markets or workshops in both towns.",
    ],
    # Achievement 0..14.
    "AchivementName": [
        "First Blood", "Veteran", "Warlord", "Skirmisher", "Blademaster", "Legend of the Road",
        "Trusted Hand", "Right Hand of the Throne", "Rebel", "Kingmaker", "Thirty Winters",
        "Master of the Coast", "Loyal Retainer", "Commander", "A Life Complete",
    ],
    "AchivementDescription": [
        "Defeat an enemy officer in a war.",
        "Defeat ten enemy officers in wars.",
        "Defeat fifty enemy officers in wars.",
        "Win a skirmish.",
        "Win twenty skirmishes.",
        "Win sixty skirmishes.",
        "Complete ten missions.",
        "Complete fifty missions.",
        "Lead a successful rebellion.",
        "Lead three successful rebellions.",
        "Reach the age of thirty.",
        "Serve a realm that holds every castle of the coast.",
        "Accept your lord's offer and stay in the ranks.",
        "Accept your lord's offer to become a commander.",
        "Live a whole life on the Sundered Coast.",
    ],
    # War policy 0..3, in button order: attack, assault, trap, persuasion.
    "WarPolicy": [
        "Attack: meet the enemy head on.",
        "Assault: storm the enemy with extra force at the cost of your own life.",
        "Trap: lure the enemy into an ambush.",
        "Persuasion: talk the enemy's soldiers into joining you.",
    ],
    # 0: the castle's trade rate. 1: ten times the trade rate.
    "TradeDescription": ["Trade rate: %d", "Value of ten goods: %d"],
    # Relation value: <=25, 26..40, 41..60, 61..80, >80.
    "DiplomacyTemplate": ["Relations: hostile", "Relations: cold", "Relations: neutral",
                          "Relations: friendly", "Relations: close friends"],
    # 0: months of alliance left. 1: year and month in which the alliance ends.
    "AlianceLimitTemplate": ["Alliance: %d months left", "Alliance ends: year %d month %d"],
    # History entry kinds: 0 a vassal joined (his name), 1 joined a war, 2 won and 3 lost a skirmish.
    "HistoryDescription": ["%s became a vassal.", "Joined a war.", "Won a skirmish.", "Lost a skirmish."],
    # Cells of the castle details: 0..3 facilities 1..4 with their level; then unrest, people,
    # tax rate, trade goods, soldiers and money.
    "CastleDetailIconName": ["Market Lv %d", "Workshops Lv %d", "Barracks Lv %d", "Temple Lv %d",
                             "Unrest %d", "People %d", "Tax %d", "Goods %d", "Soldiers %d", "Gold %d"],
    # First names of the vassal candidates.
    "VassalMaleName": [
        "Abel", "Bryce", "Cadell", "Davin", "Eldon", "Finn", "Garrick", "Hale", "Idris", "Jarvis",
        "Kit", "Lowell", "Mael", "Nolan", "Oren", "Perrick", "Quill", "Rhys", "Stellan", "Tam",
        "Ulf", "Vane", "Wyn", "Yann",
    ],
    "VassalFeMaleName": [
        "Aine", "Bryn", "Cerys", "Dilys", "Enid", "Fable", "Gwen", "Hesper", "Ida", "Jenna",
        "Kestra", "Lark", "Mirin", "Nell", "Olwen", "Pip", "Rona", "Sable", "Tilde", "Una",
        "Vela", "Wren", "Yara", "Zinnia",
    ],
}

# Whole texts (templates), never split.
TEMPLATES = {
    # Year and month.
    "AgeTemplate": "Year %d Month %d",
    # An achievement's name.
    "AchieveGetDescription": "Achievement unlocked: %s",
    # Name, then score, power, diplomacy, intellect, economy, luck and age.
    "TweetDescription": "%s lived a life on the Sundered Coast and scored %d points "
                        "(power %d diplomacy %d intellect %d economy %d luck %d) before dying at %d. #Qel",
    # The box of a continue whose save cannot be read; shown whole.
    "LoadErrorDescription": "The saved game could not be read. Start a new game from the title screen.",
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "res", "Objects", "Values.layout.json"))
    args = parser.parse_args()
    children = []
    for name, items in LISTS.items():
        for item in items:
            if "," in item or not item:
                raise SystemExit(f"{name}: entry {item!r} must be non-empty and hold no comma")
        children.append({"kind": "node", "name": name, "userData": ",".join(items)})
    for name, text in TEMPLATES.items():
        if "," in text:
            raise SystemExit(f"{name}: template must hold no comma")
        children.append({"kind": "node", "name": name, "userData": text})
    sheet = {"layout": 1, "root": {"kind": "node", "name": "Values", "children": children}}
    with open(args.out, "w", encoding="utf-8") as f:
        json.dump(sheet, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print(f"wrote {args.out}: {len(children)} nodes")


if __name__ == "__main__":
    main()
