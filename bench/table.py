def main():
    rows = []
    i = 0
    while i < 100000:
        i = i + 1
        rows.append([i, 'item' + str(i % 10), (i % 100) * 3])
    total = 0
    matching = 0
    i = 0
    n = len(rows)
    while i < n:
        row = rows[i]
        total = total + row[2]
        if row[1] == 'item7':
            matching = matching + 1
        i = i + 1
    print(total)
    print(matching)


main()
