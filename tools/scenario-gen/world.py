"""Hand-written parts of the world of scenario 1: the Sundered Coast.

An invented land. Every name here was made up for this project.
"""

SCENARIO = {
    "scenarioID": 1,
    "title": "The Sundered Coast",
    "beginYear": 1352,
    "beginMonth": 1,
    "endYear": 1420,
    "endMonth": 4,
    "description": (
        "The old Lantern Throne has fallen silent. Twelve powers divide the Sundered Coast "
        "between the Greywater and the Ashen Hills, and every lord looks at his neighbour's walls."
    ),
}

# The castle of each nation's capital.
CAPITAL_NAMES = {
    "ostrel": "Ostrelburg", "arventh": "Arventh Keep", "corvale": "Corvale", "thessary": "Thessary",
    "marrowind": "Marrowind", "velmar": "Velmar", "sundrath": "Sundrath", "hallow": "Hallowstone",
    "kethra": "Kethra", "dunmere": "Dunmere", "brannoch": "Brannoch Hold", "ysolde": "Ysolde",
}

# key, name, castles held, strength 1 (weak) .. 5 (mighty), ruler's age, ruler's years left
# (None: a long life ahead), fame, treasury
NATIONS = [
    ("ostrel", "Ostrel", 8, 5, 71, 2, 90, 30000),
    ("arventh", "Arventh", 7, 5, 48, None, 80, 24000),
    ("corvale", "Corvale", 6, 4, 66, 1, 70, 18000),
    ("thessary", "Thessary", 5, 4, 39, None, 60, 20000),
    ("marrowind", "Marrowind", 5, 3, 55, None, 55, 12000),
    ("velmar", "Velmar", 4, 3, 73, 3, 50, 9000),
    ("sundrath", "Sundrath", 4, 3, 34, None, 45, 8000),
    ("hallow", "Hallow Reach", 3, 2, 61, None, 35, 6000),
    ("kethra", "Kethra", 3, 2, 44, None, 40, 9000),
    ("dunmere", "Dunmere", 3, 2, 68, 2, 30, 5000),
    ("brannoch", "Brannoch", 2, 1, 29, None, 25, 3000),
    ("ysolde", "Ysolde", 2, 1, 52, None, 20, 3500),
]

# Relations between nations, by key: (a, b, value). Only nations whose castles share a road start allied or
# at feud: an alliance restrains a war only between neighbours, and the texts of a feud speak of a border.
ALLIANCES = [
    ("arventh", "hallow", 88),
    ("kethra", "dunmere", 84),
    ("sundrath", "brannoch", 82),
    ("ostrel", "ysolde", 90),
]
ENMITIES = [
    ("arventh", "corvale", 8),
    ("corvale", "marrowind", 14),
    ("thessary", "ostrel", 18),
    ("hallow", "sundrath", 11),
    ("velmar", "brannoch", 20),
]

# Countries (provinces). The first five are given to the provinces nearest the sea.
COUNTRIES = [
    "Greywater", "Saltmere", "Tamsin Coast", "Orrin Fens", "Brackwood",
    "Lanthorn", "Ashen Hills", "Corrow Vale", "Hollin Downs", "Emberfield",
    "Vell Highlands", "Skarrow", "Dunlow", "Pale March",
]

CASTLE_NAMES = [
    "Aldermoor", "Ashgate", "Bellhollow", "Blackmere", "Bramblecrest", "Brightwater",
    "Arventh Keep", "Cairnhold", "Coldharbour", "Corvale", "Crowmarsh", "Dawnspire",
    "Deepford", "Dunmere", "Eastwatch", "Elmridge", "Emberhall", "Fallowdene",
    "Farrowgate", "Fennick", "Frosthelm", "Galloway Tor", "Glimmerholt", "Greyhaven",
    "Hallowstone", "Harrowfield", "Hawksmoor", "Highcombe", "Ironvale", "Kestrel Point",
    "Kethra", "Wickmoor", "Larkspur", "Lowmarch", "Marrowind", "Mistral Rock",
    "Northold", "Oakenshaw", "Ostrelburg", "Pellinor", "Thessary", "Ravenscar",
    "Redbank", "Rookwall", "Saltcliff", "Silverbrook", "Scarp Hold", "Stormhaven",
    "Sundrath", "Tamsin", "Thornbury", "Brannoch Hold", "Velmar", "Westfold", "Ysolde",
]

FAMILY_NAMES = [
    "Abernath", "Ashcombe", "Bairn", "Balloran", "Blackthorn", "Brenner", "Caddock",
    "Calloway", "Carrow", "Corwen", "Dallard", "Darrow", "Dunleavy", "Elbrand", "Errington",
    "Farrier", "Fenwick", "Garrow", "Glenholt", "Greaves", "Hadley", "Halloran", "Harwick",
    "Hessel", "Ingram", "Jessop", "Kellan", "Kestrell", "Lanner", "Larkin", "Lowther",
    "Marlow", "Merrick", "Morcant", "Nairne", "Norcross", "Oakley", "Ormond", "Pellam",
    "Penrose", "Quarrie", "Radley", "Ravell", "Redmayne", "Rookby", "Roswell", "Sallow",
    "Selwyn", "Skarn", "Stannard", "Sutter", "Talbrook", "Tamsett", "Thorne", "Tolliver",
    "Umbrey", "Vance", "Varrow", "Vellan", "Warrick", "Wendell", "Westerly", "Whitlock",
    "Wyncham", "Yardley", "Ysolt",
]

MALE_NAMES = [
    "Aldric", "Alaric", "Ambrose", "Anselm", "Arden", "Arlen", "Audric", "Bastian",
    "Benedek", "Berold", "Bertram", "Brannoc", "Caddoc", "Callum", "Casimir", "Cedric",
    "Conrad", "Corin", "Dacian", "Dagan", "Darian", "Denholm", "Desmond", "Doran",
    "Edmund", "Edric", "Elias", "Emeric", "Erland", "Evander", "Falk", "Fenris",
    "Florian", "Gareth", "Gaspard", "Gideon", "Godric", "Gregor", "Halvard", "Harald",
    "Hadrian", "Hollis", "Ivo", "Jarek", "Jasper", "Joren", "Kaspar", "Keiran",
    "Lambert", "Leofric", "Lorcan", "Lucan", "Magnus", "Malcolm", "Marek", "Matthias",
    "Merek", "Nestor", "Niall", "Norbert", "Odric", "Osric", "Oswin", "Otto",
    "Pell", "Percival", "Quentin", "Radomir", "Ragnar", "Randal", "Reinald", "Roderic",
    "Roland", "Rowan", "Rupert", "Severin", "Sigmund", "Silas", "Stellan", "Tancred",
    "Teodor", "Thaddeus", "Theobald", "Torvald", "Tristan", "Ulric", "Urban", "Valen",
    "Varian", "Viktor", "Walden", "Warin", "Wendel", "Wilmot", "Wystan", "Yorick",
    "Zoltan", "Anders", "Baldwin", "Caspian", "Dorian", "Eamon", "Fabian", "Gunther",
    "Hector", "Ingram", "Jory", "Konrad", "Leopold", "Milo", "Nikolai", "Orrin",
    "Piran", "Renard", "Soren", "Tobin", "Uther", "Vesper", "Willem", "Aurel",
    "Bram", "Cormac", "Dunstan", "Emrys", "Fergus", "Gawain", "Hamish", "Ivor",
    "Jocelyn", "Kenric", "Lysander", "Morgan", "Neville", "Oberon", "Perrin", "Reynard",
]

FEMALE_NAMES = [
    "Adela", "Alys", "Amara", "Anwen", "Aveline", "Beatrix", "Brenna", "Briony",
    "Catrin", "Celesse", "Cordelia", "Dagny", "Edda", "Elowen", "Elspeth", "Emmeline",
    "Esme", "Freya", "Gisela", "Gwenith", "Hedda", "Helene", "Ilse", "Isolde",
    "Ysra", "Jessamy", "Katrin", "Liesl", "Linnea", "Lisbet", "Mabyn", "Maren",
    "Matilde", "Meriel", "Morwen", "Nessa", "Oda", "Odile", "Petra", "Rhosyn",
    "Rosalind", "Saskia", "Seren", "Sibyl", "Solveig", "Tamsin", "Tegan", "Thora",
    "Ursula", "Valeria", "Vanora", "Wenna", "Wilhelmina", "Yseult", "Zelda", "Agnete",
    "Berit", "Clemence", "Delphine", "Eira", "Fenna", "Greer", "Honora", "Iona",
    "Juliana", "Kerensa", "Lowenna", "Mirela", "Nerys", "Orla",
]

# Names a rebel may give the nation he founds (split at "," by the game).
REBEL_NAMES = "Dawnbanner,Free Lanthorn,Emberhold,Ashcrown,New Tamsin"

# Items: name, rarity 1..5, price, attack, defense, repair, picture
ITEMS = [
    ("Iron Dagger", 1, 60, 4, 0, 0, 1),
    ("Boar Spear", 1, 80, 6, 1, 0, 2),
    ("Leather Jerkin", 1, 70, 0, 5, 0, 3),
    ("Traveller's Cloak", 1, 40, 0, 2, 1, 4),
    ("Willow Charm", 1, 30, 0, 1, 2, 5),
    ("Field Salve", 1, 25, 0, 0, 6, 6),
    ("Steel Sword", 2, 200, 12, 2, 0, 7),
    ("Chain Shirt", 2, 240, 0, 12, 0, 8),
    ("Ash Longbow", 2, 220, 11, 0, 0, 9),
    ("Kite Shield", 2, 180, 1, 10, 0, 10),
    ("Healer's Satchel", 2, 160, 0, 0, 12, 11),
    ("Signet of Passage", 2, 150, 0, 3, 3, 12),
    ("Greywater Blade", 3, 600, 20, 4, 0, 13),
    ("Scale Hauberk", 3, 650, 0, 20, 2, 14),
    ("Horn of Musters", 3, 500, 6, 6, 6, 15),
    ("Lantern Amulet", 3, 550, 0, 8, 12, 16),
    ("Saltmere Pearl", 3, 700, 0, 4, 15, 17),
    ("Warhorse Barding", 3, 620, 8, 14, 0, 18),
    ("Emberforged Axe", 4, 1500, 30, 5, 0, 19),
    ("Tower Plate", 4, 1600, 2, 30, 0, 20),
    ("Crown-Glass Lens", 4, 1200, 10, 10, 10, 21),
    ("Ring of the Fens", 4, 1400, 0, 15, 20, 22),
    ("Banner of Lanthorn", 4, 1300, 15, 15, 5, 23),
    ("Starfall Sword", 5, 5000, 45, 10, 0, 24),
    ("Aegis of the Coast", 5, 5200, 5, 45, 5, 25),
    ("Lantern Throne Sceptre", 5, 6000, 25, 25, 25, 26),
    ("Phoenix Feather", 5, 4800, 0, 10, 45, 27),
    ("Tidecaller's Trident", 5, 5500, 40, 15, 5, 28),
]

# More first names, for the officers born during play and for those whose drawn name is already taken: the
# screens show first names only, so no two officers share one.
MORE_MALE_NAMES = [
    "Abram", "Adalric", "Aethan", "Albin", "Aldo", "Amund", "Ansel", "Arvid", "Athel", "Bardolf",
    "Barnaby", "Benno", "Bertil", "Blaise", "Bors", "Brand", "Carrick", "Cato", "Cenric", "Clement",
    "Colby", "Cuthbert", "Dagobert", "Dalton", "Denzil", "Drogo", "Dunric", "Eadric", "Egil", "Eldric",
    "Ellard", "Emmet", "Ennis", "Eustace", "Evrard", "Ferris", "Fulk", "Galen", "Garth", "Gerrit",
    "Gilbert", "Godfrey", "Goran", "Griffin", "Guthrie", "Halden", "Hamon", "Harlan", "Helmut", "Herrick",
    "Hugo", "Ingolf", "Isembard", "Jago", "Jethro", "Jonas", "Jude", "Kaelan", "Kelmar", "Kenway",
    "Lachlan", "Lavrans", "Lennart", "Linus", "Lothar", "Ludo", "Madoc", "Manfred", "Marius", "Mattock",
    "Meinhard", "Mordaunt", "Nevin", "Nils", "Obert", "Odo", "Olwin", "Orlan", "Osbert", "Palmer",
    "Peregrin", "Quinlan", "Rainer", "Ranulf", "Rickard", "Robard", "Rolf", "Rurik", "Sander", "Sebold",
    "Sewell", "Sigurd", "Stig", "Sweyn", "Talmadge", "Tarquin", "Thibault", "Thorold", "Tiernan", "Torin",
    "Ulmer", "Valdis", "Vaughn", "Vidar", "Waltheof", "Warner", "Wilfrid", "Wolfram", "Yvain", "Zeb",
    "Anton", "Bastien", "Corrado", "Dietric", "Eberhard", "Fenwold", "Gervase", "Harvey", "Ignatz", "Joss",
]
MORE_FEMALE_NAMES = [
    "Aldith", "Amice", "Annora", "Ariane", "Avice", "Bethan", "Blanche", "Branwen", "Cecily", "Clarimond",
    "Constance", "Damaris", "Daria", "Ebba", "Edith", "Eleyne", "Emmot", "Estrid", "Eudora", "Felice",
    "Gaela", "Godiva", "Gunhild", "Hawise", "Hildegard", "Idonea", "Ingrid", "Isaura", "Jehane", "Joan",
    "Kaia", "Leofrun", "Lettice", "Lucette", "Mahault", "Margery", "Maud", "Melisende", "Muriel", "Nesta",
    "Nicolette", "Oriel", "Osanna", "Petronel", "Philippa", "Quenby", "Ragna", "Richenza", "Rohesia", "Sabine",
    "Sigrid", "Sunniva", "Svanhild", "Tiphaine", "Orabel", "Ulla", "Velma", "Winifred", "Yolande", "Ysmay",
    "Alinor", "Brunhild", "Cristin", "Dervla", "Elfrida", "Frideswide", "Gytha", "Hesketh", "Isobel", "Jolenta",
]
