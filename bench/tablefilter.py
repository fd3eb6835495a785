def main():
    rows = []
    for i in range(1, 50001):
        rows.append([i, 'item' + str(i % 10), (i % 100) * 3])
    chosen = []
    for row in rows:
        if row[1] == 'item3' and row[2] > 150:
            chosen.append([row[0], row[2]])
    total = 0
    for row in chosen:
        total = total + row[1]
    print(len(chosen))
    print(total)


main()
