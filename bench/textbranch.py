def main():
    c = 0
    for i in range(1, 500001):
        w = 'item' + str(i % 7)
        if w == 'item1':
            c = c + 1
        elif w == 'item2':
            c = c + 2
        elif w == 'item3':
            c = c + 3
        else:
            c = c + 4
    print(c)


main()
